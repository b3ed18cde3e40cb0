/*
 * Suffix and substring tests run on case-folded keys, so both sides always pass through the same
 * folding.
 */
#include "script/NameKey.h"

#include "platform/sjis.h"

namespace script {

std::string NameKey(std::string_view name) { return sjis::FoldCase(name); }

// The length test must come first: a shorter name would wrap the subtraction and make substr
// throw.
bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         NameKey(name.substr(name.size() - suffix.size())) == NameKey(suffix);
}

bool ContainsNoCase(std::string_view name, std::string_view part) {
  return NameKey(name).find(NameKey(part)) != std::string::npos;
}

}  // namespace script
