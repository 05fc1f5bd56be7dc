#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

/// A certificate authority and a server certificate it signed, made afresh for a test and
/// written as PEM files into a directory.
struct TestCertificates {
  std::filesystem::path CaFile;
  std::filesystem::path ServerCertFile;
  std::filesystem::path ServerKeyFile;

  /// The server certificate names `dnsName` only (no IP address). None when OpenSSL fails.
  static std::optional<TestCertificates> Create(const std::filesystem::path& directory,
                                                const std::string& dnsName);
};

}  // namespace testing_support
