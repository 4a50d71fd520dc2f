/*
 * Gives each test its own folder under the system temp directory and removes it, with everything
 * in it, when the object is destroyed. Paths inside it are built with operator/, and write and
 * read move whole files as raw bytes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scrivlet-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX of the buffer in place with a unique name and creates that
        // folder, readable only by its owner.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner permissions are added back first so that a folder whose permissions were narrowed
        // can still be emptied. Errors are swallowed through the error_code, so the destructor
        // does not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // No copies, so one folder is never removed twice.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    std::string write(const std::string& name, const std::string& content) const {
        const std::string file = *this / name;
        // Creates any subfolders named in name first. The ofstream is a temporary, so the file is
        // flushed and closed before returning.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads the whole file as bytes; a missing file yields an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string path_;
};
