#pragma once
// Opens web addresses in the system's browser.
#include <string_view>

namespace zd {

class Browser {
 public:
  virtual ~Browser() = default;
  // Only http and https addresses are opened; anything else is refused with
  // a warning in the log.
  virtual void open(std::string_view url) = 0;
};

}  // namespace zd
