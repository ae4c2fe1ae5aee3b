// The command line of `serve`: one record, its numbers of several kinds, a port with a range
// and an environment variable to fall back to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <zarn/cmdline/declare.hpp>

namespace serve {

namespace cl = zarn::cmdline;

struct Serve {
  std::string root;                 // the folder served
  std::uint16_t port = 8080;        // 1 to 65535, or SERVE_PORT when not given
  double ratio = 1.0;               // the share of requests answered, 0 to 1
  std::uint32_t timeout = 30;       // seconds
  std::optional<std::int8_t> nice;  // -20 to 19
  bool verbose = false;

  static constexpr auto declaration() {
    return cl::record(cl::command("serve", "Serve a folder over HTTP").with_version("1.0.0"),
                      cl::positional<&Serve::root>().help("The folder to serve"),
                      cl::option<&Serve::port>()
                          .short_option('p')
                          .default_value("8080")
                          .range(1, 65535)
                          .env("SERVE_PORT")
                          .help("The port to listen on"),
                      cl::option<&Serve::ratio>().default_value("1").range(0.0, 1.0).help(
                          "The share of requests to answer"),
                      cl::option<&Serve::timeout>().value_name("SECONDS").default_value("30").help(
                          "How long a request may take"),
                      cl::option<&Serve::nice>().range(-20, 19).help("The priority to run at"),
                      cl::flag<&Serve::verbose>().short_option('v').help("Say what is served"))
        .named("Serve");
  }
};

}  // namespace serve
