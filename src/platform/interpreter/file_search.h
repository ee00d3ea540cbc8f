// Finding files as DOS does: the wildcards * and ? in the name and in the
// extension, matched without regard to case, and DOS's form of the names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace platform::interpreter {

bool hasWildcards(std::string_view name);

// Name and extension are matched apart, each split at the last dot: "?"
// stands for one character or none at the end, "*" for the rest of its
// part. A pattern without a dot matches only names without an extension.
bool matchesPattern(std::string_view name, std::string_view pattern);

// A path split into its directory, as typed ("C:\SUB\", "D:", ""), and the
// last component.
struct SearchPattern {
  std::string directory;
  std::string name;
};
SearchPattern splitPattern(std::string_view dosPath);

struct FoundFile {
  std::string name;  // as the host spells it
  int attributes = 0;
};
// The entries of the directory that match, sorted by name; hidden entries
// are passed over, directories only when asked for. A missing directory
// finds nothing; a drive that is not ready throws.
std::vector<FoundFile> findFiles(const DosFiles& files, const SearchPattern& pattern,
                                 bool withDirectories);

// A new name made from an old one as REN and COPY do: "?" takes the old
// name's character in its place, "*" the rest of its part, so *.BAK makes
// A.BAK of A.TXT.
std::string appliedPattern(std::string_view oldName, std::string_view pattern);

// Whether a name fits DOS's 8.3 form (up to 8 characters, a dot and up to 3).
bool fitsEightDotThree(std::string_view name);
// A name as DOS shows it: in upper case when it fits 8.3, else as it is.
std::string dosName(std::string_view hostName);

}  // namespace platform::interpreter
