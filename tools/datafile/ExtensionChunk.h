// The EXTN chunk from a description: extension packages with their library
// files, each file's functions and its init and final names, and the
// package options (values already Base64-encoded).
//
//   datafile::ExtensionPackageDesc p{"Pads"};
//   p.files.push_back(datafile::ExtensionFileDesc{"pads.dll"});
//   p.files.back()->functions.push_back({"pads_read", 0, "pads_read", {2}});
//   datafile::AddExtensions(w, {p});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

class DataFileWriter;

struct ExtensionFunctionDesc {
  std::string name;
  uint32_t id = 0;
  std::string externalName;
  std::vector<uint32_t> argumentTypes;  // 1 text, else number
  uint32_t resultType = 2;              // 1 text, else number
  uint32_t kind = 11;
};

struct ExtensionFileDesc {
  std::string fileName;
  std::string initName;
  std::string finalName;
  uint32_t kind = 1;
  std::vector<ExtensionFunctionDesc> functions;
};

struct ExtensionOptionDesc {
  std::string name;
  std::string base64Value;
  uint32_t kind = 2;  // 0 bool, 1 number, 2 text
};

struct ExtensionPackageDesc {
  std::string name;
  std::string origin = "Maker";
  std::string version = "1.0.0";
  std::string fourth;
  std::vector<std::optional<ExtensionFileDesc>> files;  // empty: offset 0
  std::vector<std::optional<ExtensionOptionDesc>> options;
};

// Enters the texts and adds the chunk; an empty package slot writes offset 0.
void AddExtensions(DataFileWriter& game, std::vector<std::optional<ExtensionPackageDesc>> packages);

}  // namespace datafile
