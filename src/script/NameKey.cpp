#include "script/NameKey.h"

#include "base/GString.h"

namespace script {

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (size_t i = 0; i < key.size(); ++i) {
    if (GIsLeadByte(static_cast<uint8_t>(key[i])) && i + 1 < key.size()) {
      ++i;  // the trail byte may look like an ASCII letter without being one
      continue;
    }
    if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] + 32);
  }
  return key;
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         NameKey(name.substr(name.size() - suffix.size())) == NameKey(suffix);
}

bool ContainsNoCase(std::string_view name, std::string_view part) {
  return NameKey(name).find(NameKey(part)) != std::string::npos;
}

}  // namespace script
