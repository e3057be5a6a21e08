#pragma once

// The key-file picker screen's own words.

namespace ondra::wizard::screens::sshKeyFilePicker {

// After the header word; the trailing blank is part of the title.
inline constexpr const char* kTitle = " - SSH credentials ";
inline constexpr const char* kPrompt = "Select the SSH key file from the list.\n";
// Before the folder being listed, on the line under the prompt.
inline constexpr const char* kFolderLead = "Folder: ";
inline constexpr const char* kEmptyDirectory = "No files found in selected directory.";
inline constexpr const char* kLegendLines[] = {
    " ↑: go up list", "↓: go down list", "←: go back a directory level", "→: go into directory",
    "ENTER: Select SSH key file"};
inline constexpr const char* kFooter = "CTRL+B: back";

// The row the credentials screen shows highlighted after a file is picked.
inline constexpr const char* kBrowseRow = "Browse directories for the SSH key file.";

inline constexpr const char* kKeyPathKey = "sshKeyPath";
inline constexpr const char* kCredTypeKey = "sshCredType";
inline constexpr const char* kCurrentPathKey = "currentPath";

}  // namespace ondra::wizard::screens::sshKeyFilePicker
