/*
 * Test helpers: ScopedLocale switches the C library's LC_ALL locale and restores the previous one,
 * TempDir makes a unique folder with mkdtemp and removes it with everything in it, and two
 * functions read or write a whole file in binary.
 */
#include "tests/support/locale_guard.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nv4test {

ScopedLocale::ScopedLocale(const char* name) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  // The queried name is copied before the switch, since the next setlocale may overwrite it; a
  // null query falls back to "C".
  previous_ = current ? current : "C";
  ok_ = std::setlocale(LC_ALL, name) != nullptr;
  if (!ok_) {
    ADD_FAILURE() << "locale " << name
                  << " cannot be set; scripts/test generates it (locale-gen)";
  }
}

ScopedLocale::~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& parent) {
  std::string pattern = (std::filesystem::path(parent) / "nv4test-XXXXXX").string();
  // mkdtemp fills in the six X's in place; on failure path_ stays empty, and the destructor then
  // removes nothing.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
  if (path_.empty()) ADD_FAILURE() << "cannot make a temporary folder";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nv4test
