// grimsew-services: a local stand-in for the game's two web services, for
// development. It serves the game-manager service on one port and the content
// service on another, over HTTPS with the given certificate. Point the game's
// "net.game_manager_url" and "net.content_url" settings at it and trust the
// certificate's authority.
#include "ServiceStandIn.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

namespace {

// Written by the signal handler and read by main's wait loop: sig_atomic_t makes the write
// indivisible, and volatile makes the loop read it afresh on each turn.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

// The fallback is used only when the variable is unset. One that is set but empty gives an empty
// string, so exporting a blank value overrides the default.
std::string FromEnvironment(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::move(fallback);
}

}  // namespace

// Exits with 0 after a stop signal, 1 if either service fails to start and 2 for an unknown fault
// name.
int main(int argc, char** argv) {
  CLI::App app{"Local stand-in for Grimsew's game-manager and content web services"};
  grimsew::standin::ServiceConfig config;
  int gamePort = 7443;
  int contentPort = 7444;
  app.add_option("--cert", config.CertFile, "server certificate (PEM)")->required();
  app.add_option("--key", config.KeyFile, "server private key (PEM)")->required();
  app.add_option("--host", config.Host, "address to listen on")->capture_default_str();
  app.add_option("--game-port", gamePort, "game-manager service port")->capture_default_str();
  app.add_option("--content-port", contentPort, "content service port")->capture_default_str();
  app.add_option("--game-id", config.GameId, "the game id requests must carry");
  app.add_option("--user", config.AuthUsername, "game-manager Basic user")->capture_default_str();
  app.add_option("--content-user", config.ContentUsername, "content Basic user")
      ->capture_default_str();
  std::string fault = "none";
  app.add_option("--fault", fault,
                 "answer badly: none, slow, truncated, garbage, wrong-cipher, http-500, "
                 "expired-token or drop")
      ->capture_default_str();
  app.add_option("--slow-seconds", config.SlowSeconds, "how long a slow answer waits")
      ->capture_default_str();
  // The options are bound by reference, so the ports, the fault name and the config hold the
  // user's values only from here on. On a parse error or --help this macro returns from main.
  CLI11_PARSE(app, argc, argv);
  if (auto parsed = grimsew::standin::ParseFault(fault)) {
    config.StartFault = *parsed;
  } else {
    std::fprintf(stderr, "--fault: unknown fault '%s'\n", fault.c_str());
    return 2;
  }
  // Secrets come from the environment, so they stay out of process lists.
  config.GameSecret = FromEnvironment("GRIMSEW_NET_GAME_SECRET", "");
  config.AuthPassword = FromEnvironment("GRIMSEW_NET_AUTH_PASSWORD", "%3Tq8Zw1Bn#Y5hK2cs");
  config.ContentPassword = FromEnvironment("GRIMSEW_NET_CONTENT_PASSWORD", "qelto457");

  // Copied only after the fault and secrets are filled in, so both services share them; a setting
  // changed in config below this line would not reach the content service. Just the port differs.
  grimsew::standin::ServiceConfig contentConfig = config;
  config.Port = gamePort;
  contentConfig.Port = contentPort;
  grimsew::standin::ServiceStandIn gameManager(config);
  grimsew::standin::ServiceStandIn content(contentConfig);
  if (!gameManager.Start()) {
    std::fprintf(stderr, "game-manager service: %s\n", gameManager.LastError().c_str());
    return 1;
  }
  if (!content.Start()) {
    std::fprintf(stderr, "content service: %s\n", content.LastError().c_str());
    return 1;
  }
  // The temporary string holding the fault's name lives until the whole printf call ends, so its
  // c_str() stays valid while printing.
  std::printf("game-manager service on https://%s:%d, content service on https://%s:%d%s%s\n",
              config.Host.c_str(), gameManager.Port(), config.Host.c_str(), content.Port(),
              config.StartFault == grimsew::standin::Fault::None ? "" : ", answering with fault ",
              config.StartFault == grimsew::standin::Fault::None
                  ? ""
                  : std::string(grimsew::standin::FaultName(config.StartFault)).c_str());
  // Output to a pipe is usually held in a buffer, and the loop below may run for hours; flushing
  // lets a waiting script see the line at once.
  std::fflush(stdout);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Sleeps 100,000,000 ns, a tenth of a second, per turn. A signal landing between the test and
  // the sleep is thus noticed about 0.1 s later.
  while (!g_stop) {
    struct timespec pause {
      0, 100 * 1000 * 1000
    };
    nanosleep(&pause, nullptr);
  }
  // Returning destroys the two services in reverse order, content first.
  return 0;
}
