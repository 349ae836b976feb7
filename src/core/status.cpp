#include <cstring>

#include "core/core.h"

namespace hxpp::core {

Status Status::error(const char *text) {
  Status s;
  std::strncpy(s.text_, text, max_text);
  s.text_[max_text] = '\0';
  // An empty text would read as ok.
  if (s.text_[0] == '\0') std::strcpy(s.text_, "error");
  return s;
}

Status Status::cancelled() {
  Status s = error("Interrupted");
  s.cancelled_ = true;
  return s;
}

}  // namespace hxpp::core
