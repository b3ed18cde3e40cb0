#pragma once
// Keys for looking names up without regard to case, the way the engine compares resource,
// keyword and definition names: ASCII letters fold, both bytes of a double-byte character
// stay as they are. Two names compare equal without regard to case exactly when their keys
// are equal.
#include <string>
#include <string_view>

namespace script {

std::string NameKey(std::string_view name);
// True when name ends with suffix, compared without regard to case.
bool EndsWithNoCase(std::string_view name, std::string_view suffix);
// True when name contains part, compared without regard to case.
bool ContainsNoCase(std::string_view name, std::string_view part);

}  // namespace script
