#include "engine/services/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::services::WebAddress;

struct Good {
  std::string text;
  const char* scheme;
  const char* host;
  const char* port;
};

TEST(WebAddressTest, AcceptsPlainWebAddresses) {
  const Good cases[] = {
      {"https://example.org", "https", "example.org", ""},
      {"http://example.org/", "http", "example.org", ""},
      {"HTTPS://Example.ORG/Path", "https", "example.org", ""},
      {"https://sub-domain.example.co.uk:8443/a/b?c=d&e=f#top", "https", "sub-domain.example.co.uk",
       "8443"},
      {"https://localhost:1", "https", "localhost", "1"},
      {"http://127.0.0.1:65535/", "http", "127.0.0.1", "65535"},
      {"https://[::1]:7443/status", "https", "[::1]", "7443"},
      {"https://example.org/caf%C3%A9?q=%20x", "https", "example.org", ""},
      {"https://example.org?only=query", "https", "example.org", ""},
      {"https://example.org#only-fragment", "https", "example.org", ""},
      {"https://example.org/~user/(1);a=b,c*d+e!f$g'h@i:j", "https", "example.org", ""},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.text);
    std::string whyNot;
    const auto address = WebAddress::Parse(c.text, whyNot);
    ASSERT_TRUE(address) << whyNot;
    EXPECT_EQ(address->text(), c.text);
    EXPECT_EQ(address->scheme(), c.scheme);
    EXPECT_EQ(address->host(), c.host);
    EXPECT_EQ(address->port(), c.port);
  }
}

TEST(WebAddressTest, RefusesEverythingElse) {
  const std::string cases[] = {
      "",
      "example.org",
      "//example.org",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,<b>hi</b>",
      "mailto:someone@example.org",
      "ftp://example.org",
      "intent://scan/#Intent;scheme=zxing;end",
      "httpx://example.org",
      "https:example.org",
      "https:/example.org",
      "https://",
      "https:///path",
      "https://exa mple.org",
      " https://example.org",
      "https://example.org ",
      "https://example.org/a b",
      "https://example.org/\tx",
      "https://example.org/\nSet-Cookie:x",
      std::string("https://example.org/\0x", 22),
      "https://example.org/\x7f",
      "https://exämple.org",
      "https://user@example.org",
      "https://trusted.example.org@evil.example.net/",
      "https://user:pass@example.org",
      "https://example.org:",
      "https://example.org:0",
      "https://example.org:65536",
      "https://example.org:80a",
      "https://example.org:123456",
      "https://-example.org",
      "https://example-.org",
      "https://example..org",
      "https://.example.org",
      "https://example.org.",
      "https://exa_mple.org",
      "https://[::1",
      "https://[]",
      "https://[example]",
      "https://[::1]x",
      "https://example.org/%",
      "https://example.org/%4",
      "https://example.org/%zz",
      "https://example.org/\"quoted\"",
      "https://example.org/<script>",
      "https://example.org/a\\b",
      "https://example.org/{x}",
      "https://example.org/a|b",
      "https://example.org/a^b",
      "https://example.org/a`b",
      "https://example.org/[x]",
      "https://example.org/#a#b",
      "https://" + std::string(64, 'a') + ".org",
      "https://example.org/" + std::string(WebAddress::MAX_LENGTH, 'a'),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    std::string whyNot;
    EXPECT_FALSE(WebAddress::Parse(text, whyNot));
    EXPECT_FALSE(whyNot.empty());
    // The reason never repeats the address, so it can be logged safely.
    if (text.size() > 8) {
      EXPECT_EQ(whyNot.find(text), std::string::npos);
    }
  }
}

TEST(WebAddressTest, OriginLeavesOutPathAndQuery) {
  std::string whyNot;
  const auto plain = WebAddress::Parse("https://Privacy.Example.org/me?token=secret", whyNot);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Origin(), "https://privacy.example.org");
  const auto withPort = WebAddress::Parse("http://localhost:7443/x", whyNot);
  ASSERT_TRUE(withPort);
  EXPECT_EQ(withPort->Origin(), "http://localhost:7443");
}

}  // namespace
