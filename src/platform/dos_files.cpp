// DOS file names in the station directory, the numbered text-file channels and atomic writes.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/text_helpers.h"
#include "platform/platform_error.h"

namespace velt {
namespace fs = std::filesystem;

namespace {

// DOS text files may end with Ctrl-Z; nothing after it is read.

bool badNameCharacter(char c) {
  return static_cast<unsigned char>(c) < 32 || c == '"' || c == '<' || c == '>' || c == '|' ||
         c == ':';
}

PlatformError badName(std::string_view dosName) {
  return PlatformError(dosError::badFileName, "bad file name \"" + std::string(dosName) + "\"");
}

// Writes the contents into the file from the byte at start (the beginning by default); 0, or the
// errno of the failure (injected when not 0: the write then fails as if the system had answered
// with it).
int writeWhole(int fd, std::string_view contents, int injected, off_t start = 0) {
  if (injected != 0) return injected;
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t put = ::pwrite(fd, contents.data() + done, contents.size() - done,
                                 start + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

// Read and write for all, less what the umask takes away.
void giveUsualPermissions(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

// A failed write by its errno: a missing folder is 76 as the error trap knows it, everything
// else 57; the text is the reason in plain words.
PlatformError writeFailure(int systemError) {
  const int number = systemError == ENOENT || systemError == ENOTDIR ? dosError::pathNotFound
                                                                     : dosError::deviceIoError;
  return PlatformError(number, writeFailureText(systemError), systemError);
}

// No write permission at all: the operator has made the file read-only.
bool readOnlyMode(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A file that exists and is read-only.
bool readOnlyFile(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  return readOnlyMode(status.st_mode);
}

// The components of a DOS name below the station directory, ".." resolved; throws 64 for a name
// that is empty, has characters no file name may have, or climbs out of the station directory.
std::vector<std::string> nameComponents(std::string_view dosName, bool allowWildcards) {
  std::string name(trimBlanksAndTabs(dosName));
  if (name.empty()) throw badName(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string_view rest(name);
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    rest.remove_prefix(2);
  }
  std::vector<std::string> components;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (components.empty()) throw badName(dosName);
      components.pop_back();
      continue;
    }
    for (char c : part) {
      if (badNameCharacter(c) || (!allowWildcards && (c == '*' || c == '?'))) {
        throw badName(dosName);
      }
    }
    components.emplace_back(part);
  }
  return components;
}

// DOS wildcards: "*" any run of characters, "?" one character; "*.*" everything; a pattern
// ending in "." also matches names without an extension. Both texts upper case.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
    pattern.remove_suffix(1);
  }
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

fs::path DosFiles::resolve(const std::vector<std::string>& components) const {
  fs::path path(home_);
  for (const std::string& component : components) path /= folderNames_.entry(path, component);
  return path;
}

struct DosFiles::Channel {
  FileMode mode;
  std::string path;
  std::string contents;  // input: the whole file
  std::size_t position = 0;
  std::ofstream out;  // output and append

  bool atEnd() const { return position >= contents.size() || contents[position] == endOfText; }
  // Passes a line ending at the position: CR LF, CR or LF.
  void passLineEnd() {
    if (position < contents.size() && contents[position] == '\r') ++position;
    if (position < contents.size() && contents[position] == '\n') ++position;
  }
};

DosFiles::DosFiles(std::string homeDirectory) : home_(std::move(homeDirectory)) {}

DosFiles::~DosFiles() {
  for (const auto& [folder, spare] : spares_) {
    if (!spare.empty()) ::unlink(spare.c_str());
  }
}

void DosFiles::setHome(std::string homeDirectory) {
  home_ = std::move(homeDirectory);
  addedFiles_.clear();
  folderNames_ = FolderNames();
}

std::string DosFiles::hostPath(std::string_view dosName) const {
  return resolve(nameComponents(dosName, false)).string();
}

std::string DosFiles::terminalPath(std::string_view dosName) const {
  try {
    return resolve(nameComponents(dosName, true)).string();
  } catch (const PlatformError&) {
    return std::string(dosName);
  }
}

void DosFiles::open(int channel, std::string_view dosName, FileMode mode) {
  if (channel < 1 || channel >= channelCount)
    throw PlatformError(dosError::badFileNumber, "bad file number");
  close(channel);
  const fs::path path = hostPath(dosName);
  std::error_code error;
  if (!fs::is_directory(path.parent_path(), error)) {
    throw PlatformError(dosError::pathNotFound, "path not found: " + std::string(dosName));
  }
  auto opened = std::make_shared<Channel>();
  opened->mode = mode;
  opened->path = path.string();
  if (mode == FileMode::input) {
    opened->contents = readWhole(path.string(), dosName);
  } else {
    if (fs::is_directory(path, error)) throw badName(dosName);
    if (const int injected = takeInjectedWriteError(); injected != 0) throw writeFailure(injected);
    const auto openMode =
        std::ios::binary | (mode == FileMode::append ? std::ios::app : std::ios::trunc);
    opened->out.open(path, openMode);
    if (!opened->out) throw badName(dosName);
    folderNames_.added(path.parent_path(), path.filename().string());
  }
  channels_[channel] = std::move(opened);
}

std::string DosFiles::readWhole(const std::string& path, std::string_view dosName) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status))
    throw PlatformError(dosError::fileNotFound, "file not found: " + std::string(dosName));
  // From here on the file is there: a failure says why it cannot be read.
  const auto unreadable = [](int systemError) {
    return PlatformError(dosError::fileNotFound, readFailureText(systemError), systemError);
  };
  if (fs::is_directory(status)) throw unreadable(EISDIR);
  if (!fs::is_regular_file(status)) throw unreadable(ENODEV);
  const int injected = injectedReadError_;
  injectedReadError_ = 0;
  if (injected != 0) throw unreadable(injected);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw unreadable(errno);
  std::string contents;
  char buffer[8192];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int reason = errno;
      ::close(fd);
      throw unreadable(reason);
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

std::string DosFiles::readLine(int channel) {
  Channel& in = inputChannel(channel);
  if (in.atEnd()) throw PlatformError(dosError::inputPastEnd, "input past end of file");
  const std::size_t start = in.position;
  while (!in.atEnd() && in.contents[in.position] != '\r' && in.contents[in.position] != '\n') {
    ++in.position;
  }
  std::string line = in.contents.substr(start, in.position - start);
  in.passLineEnd();
  return line;
}

std::string DosFiles::readItem(int channel) {
  Channel& in = inputChannel(channel);
  const auto separator = [&in] {
    const char c = in.contents[in.position];
    return c == ',' || c == '\r' || c == '\n';
  };
  while (!in.atEnd() &&
         std::string_view(" \t\r\n").find(in.contents[in.position]) != std::string_view::npos) {
    ++in.position;
  }
  if (in.atEnd()) throw PlatformError(dosError::inputPastEnd, "input past end of file");
  std::string item;
  if (in.contents[in.position] == '"') {
    ++in.position;
    while (!in.atEnd() && in.contents[in.position] != '"' && in.contents[in.position] != '\r' &&
           in.contents[in.position] != '\n') {
      item += in.contents[in.position++];
    }
    if (!in.atEnd() && in.contents[in.position] == '"') ++in.position;
    // Whatever stands between the closing quote and the separator is passed over.
    while (!in.atEnd() && !separator()) ++in.position;
  } else {
    while (!in.atEnd() && !separator()) item += in.contents[in.position++];
    item = std::string(trimBlanksAndTabs(item));
  }
  if (!in.atEnd()) {
    if (in.contents[in.position] == ',') {
      ++in.position;
    } else {
      in.passLineEnd();
    }
  }
  return item;
}

void DosFiles::write(int channel, std::string_view text, bool endLine) {
  if (channel < 1 || channel >= channelCount || !channels_[channel] ||
      channels_[channel]->mode == FileMode::input) {
    throw PlatformError(dosError::badFileNumber, "bad file number");
  }
  std::ofstream& out = channels_[channel]->out;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (endLine) out.write("\r\n", 2);
  if (!out)
    throw PlatformError(dosError::deviceIoError, "cannot write " + channels_[channel]->path);
}

bool DosFiles::endOfFile(int channel) {
  if (channel < 1 || channel >= channelCount || !channels_[channel]) {
    throw PlatformError(dosError::badFileNumber, "bad file number");
  }
  const Channel& open = *channels_[channel];
  return open.mode != FileMode::input || open.atEnd();
}

void DosFiles::close(int channel) {
  if (channel < 1 || channel >= channelCount || !channels_[channel]) return;
  if (channels_[channel]->out.is_open()) channels_[channel]->out.close();
  channels_[channel].reset();
}

void DosFiles::closeAll() {
  for (int channel = 1; channel < channelCount; ++channel) close(channel);
}

DosFiles::Channel& DosFiles::inputChannel(int channel) {
  if (channel < 1 || channel >= channelCount || !channels_[channel] ||
      channels_[channel]->mode != FileMode::input) {
    throw PlatformError(dosError::badFileNumber, "bad file number");
  }
  return *channels_[channel];
}

bool DosFiles::isOpen(int channel) const {
  return channel >= 1 && channel < channelCount && channels_[channel] != nullptr;
}

int DosFiles::takeInjectedWriteError() {
  const int injected = injectedWriteError_;
  injectedWriteError_ = 0;
  return injected;
}

std::string readFailureText(int systemError) {
  switch (systemError) {
    case EISDIR:
      return "a folder has that name";
    case ENODEV:
      return "it is not a file";
    case EACCES:
    case EPERM:
      return "it may not be read";
    case EIO:
      return "the disk cannot read it";
    default:
      return std::strerror(systemError);
  }
}

std::string writeFailureText(int systemError) {
  switch (systemError) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "the folder is read-only";
    case ENOENT:
    case ENOTDIR:
      return "the folder is missing";
    default:
      return std::strerror(systemError);
  }
}

void DosFiles::writeFileAtomically(std::string_view dosName, std::string_view contents,
                                   FileSync sync) {
  const fs::path path = hostPath(dosName);
  std::error_code error;
  if (!fs::is_directory(path.parent_path(), error)) throw writeFailure(ENOENT);
  if (fs::is_directory(path, error)) {
    throw PlatformError(dosError::badFileName, "a folder has that name", EISDIR);
  }
  if (readOnlyFile(path)) {
    throw PlatformError(dosError::deviceIoError, "the file is read-only", EACCES);
  }
  if (sync == FileSync::system) {
    writeThroughSpare(path.string(), path.parent_path().string(), contents);
    return;
  }
  std::string temporary =
      (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw writeFailure(errno);
  int reason = writeWhole(fd, contents, takeInjectedWriteError());
  bool written = reason == 0;
  // A new file gets the usual permissions rather than mkstemp's private ones.
  giveUsualPermissions(fd);
  if (written && ::fsync(fd) != 0) {
    written = false;
    reason = errno;
  }
  if (::close(fd) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    reason = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    folderNames_.added(path.parent_path(), "");
    throw writeFailure(reason);
  }
  folderNames_.added(path.parent_path(), path.filename().string());
  // The rename itself reaches the disk only with its folder: a power cut now keeps the new file.
  const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void DosFiles::writeThroughSpare(const std::string& path, const std::string& folder,
                                 std::string_view contents) {
  std::string& spare = spares_[folder];
  int fd = -1;
  if (!spare.empty()) {
    fd = ::open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) spare.clear();
  }
  if (fd < 0) {
    spare = (fs::path(folder) / ("." + fs::path(path).filename().string() + ".XXXXXX")).string();
    fd = ::mkstemp(spare.data());
    if (fd < 0) {
      const int reason = errno;
      spare.clear();
      throw writeFailure(reason);
    }
    folderNames_.added(folder, fs::path(spare).filename().string());
  }
  int reason = writeWhole(fd, contents, takeInjectedWriteError());
  bool written = reason == 0;
  // Written over in place: the old contents past the new end go.
  if (written && ::ftruncate(fd, static_cast<off_t>(contents.size())) != 0) {
    written = false;
    reason = errno;
  }
  // The file gets the usual permissions, whatever the spare had.
  giveUsualPermissions(fd);
  if (::close(fd) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (written) {
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
      folderNames_.added(folder, "");
      return;  // the spare now holds the old contents
    }
    // No file of that name yet (or a file system that cannot exchange): the spare becomes it.
    if (::rename(spare.c_str(), path.c_str()) == 0) {
      spare.clear();
      folderNames_.added(folder, fs::path(path).filename().string());
      return;
    }
    reason = errno;
  }
  ::unlink(spare.c_str());
  spare.clear();
  folderNames_.added(folder, "");
  throw writeFailure(reason);
}

bool DosFiles::appendToRecentFile(std::string_view dosName, double maxAgeSeconds,
                                  std::size_t tailBytes,
                                  const std::function<std::string(const FileTail&)>& addition) {
  // The host path found for this name the last time, while that file is there: a busy channel
  // adds to the same two files many times a minute.
  constexpr int openFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  const auto known = addedFiles_.find(dosName);
  int fd = known != addedFiles_.end() ? ::open(known->second.c_str(), openFlags) : -1;
  std::string path = fd >= 0 ? known->second : std::string();
  if (fd < 0) {
    try {
      path = hostPath(dosName);
    } catch (const PlatformError&) {
      return false;  // a name that cannot be is refused by the whole write
    }
    fd = ::open(path.c_str(), openFlags);
  }
  if (fd < 0) {
    const int reason = errno;
    // Nothing to add to: no file, or a folder, a link or a device in its place, which the
    // whole write refuses or replaces.
    if (reason == ENOENT || reason == ENOTDIR || reason == EISDIR || reason == ELOOP ||
        reason == ENXIO) {
      return false;
    }
    if (readOnlyFile(path)) {
      throw PlatformError(dosError::deviceIoError, "the file is read-only", EACCES);
    }
    throw PlatformError(dosError::deviceIoError, "the old file cannot be read", reason);
  }
  const auto fail = [fd](PlatformError error) {
    ::close(fd);
    return error;
  };
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    throw fail(PlatformError(dosError::deviceIoError, "the old file cannot be read", errno));
  }
  const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) +
                        std::chrono::nanoseconds(status.st_mtim.tv_nsec);
  const std::chrono::duration<double> age = std::chrono::system_clock::now() - modified;
  if (!S_ISREG(status.st_mode) || age.count() > maxAgeSeconds) {
    ::close(fd);
    return false;
  }
  // The operator's read-only file, even where the system would let the program write it.
  if (readOnlyMode(status.st_mode)) {
    throw fail(PlatformError(dosError::deviceIoError, "the file is read-only", EACCES));
  }
  FileTail tail;
  tail.size = static_cast<std::uintmax_t>(status.st_size);
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uintmax_t>(tail.size, tailBytes));
  tail.text.resize(wanted);
  const off_t end = status.st_size;
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(fd, tail.text.data() + done, wanted - done,
                                end - static_cast<off_t>(wanted - done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      throw fail(PlatformError(dosError::deviceIoError, "the old file cannot be read",
                               got < 0 ? errno : EIO));
    }
    done += static_cast<std::size_t>(got);
  }
  int reason = writeWhole(fd, addition(tail), takeInjectedWriteError(), end);
  // What a failed write put there goes again: the file stays as it was.
  if (reason != 0) static_cast<void>(::ftruncate(fd, end));
  if (::close(fd) != 0 && reason == 0) reason = errno;
  if (reason != 0) throw writeFailure(reason);
  // Files of the minute come and go: the names of the last few are kept.
  constexpr std::size_t keptNames = 8;
  if (addedFiles_.size() >= keptNames && known == addedFiles_.end()) addedFiles_.clear();
  addedFiles_.insert_or_assign(std::string(dosName), path);
  return true;
}

std::string DosFiles::keepAside(std::string_view dosName) {
  const fs::path path = hostPath(dosName);
  std::error_code error;
  if (!fs::exists(path, error)) {
    throw PlatformError(dosError::fileNotFound, "file not found: " + std::string(dosName));
  }
  if (const int injected = takeInjectedWriteError(); injected != 0) throw writeFailure(injected);
  constexpr int mostKeptCopies = 999;
  for (int n = 1; n <= mostKeptCopies; ++n) {
    const std::string suffix = n == 1 ? ".bad" : ".bad" + std::to_string(n);
    const fs::path kept = path.string() + suffix;
    // A hard link never replaces a name that exists; a file system without links gets a rename
    // to a name that was free a moment ago.
    bool moved = ::link(path.c_str(), kept.c_str()) == 0;
    if (!moved && errno == EEXIST) continue;
    if (!moved) {
      if (fs::exists(kept, error)) continue;
      if (::rename(path.c_str(), kept.c_str()) != 0) throw writeFailure(errno);
    } else if (::unlink(path.c_str()) != 0) {
      const int reason = errno;
      ::unlink(kept.c_str());
      throw writeFailure(reason);
    }
    // The old name is gone: the folder is read again when next needed.
    folderNames_.forget(path.parent_path());
    return std::string(dosName) + suffix;
  }
  throw PlatformError(dosError::deviceIoError,
                      "too many kept copies of " + std::string(dosName) + " already");
}

namespace {

// ".CFIG501.VLT.a1B2c3", ".mysave.BK.x7Yz9Q": a dot, a DOS-shaped name (letters of either case,
// digits and a dot, an extension of one to three characters, as every station file has) and
// mkstemp's six letters or digits. Other hidden files of the folder are left alone.
bool isStaleTemporary(const std::string& name) {
  if (name.size() < 1 + 3 + 7 || name[0] != '.' || name[name.size() - 7] != '.') return false;
  for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  const std::string inner = name.substr(1, name.size() - 8);
  const std::size_t dot = inner.rfind('.');
  constexpr std::size_t longestExtension = 3;
  if (dot == std::string::npos || dot == 0 || dot + 1 == inner.size() ||
      inner.size() - dot - 1 > longestExtension) {
    return false;
  }
  for (char c : inner) {
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '.' || c == '_' || c == '-')) return false;
  }
  return true;
}

}  // namespace

int DosFiles::removeStaleTemporaries() {
  int removed = 0;
  std::error_code error;
  const auto sweep = [&](const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      if (!entry.is_regular_file(error) || !isStaleTemporary(entry.path().filename().string())) {
        continue;
      }
      if (fs::remove(entry.path(), error)) ++removed;
    }
    folderNames_.forget(folder);
  };
  sweep(home_);
  for (const fs::directory_entry& entry : fs::directory_iterator(home_, error)) {
    if (entry.is_directory(error) && !entry.is_symlink(error)) sweep(entry.path());
  }
  return removed;
}

std::vector<std::string> DosFiles::match(std::string_view pattern) const {
  std::vector<std::string> components = nameComponents(pattern, true);
  if (components.empty()) components.push_back("*.*");
  const std::string wanted = upperCase(components.back());
  components.pop_back();
  for (const std::string& folder : components) {
    if (folder.find_first_of("*?") != std::string::npos) throw badName(pattern);
  }
  const fs::path folder = resolve(components);
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw PlatformError(dosError::pathNotFound, "path not found: " + std::string(pattern));
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.' || !entry.is_regular_file(error)) continue;
    if (wildcardMatch(wanted, upperCase(name))) names.push_back(upperCase(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int DosFiles::removeOlderThan(std::string_view pattern, double maxAgeSeconds) {
  std::vector<std::string> components = nameComponents(pattern, true);
  if (components.empty()) return 0;
  const std::string wanted = upperCase(components.back());
  components.pop_back();
  const fs::path folder = resolve(components);
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.' || !wildcardMatch(wanted, upperCase(name))) continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    const std::chrono::duration<double> age = now - modified;
    if (age.count() > maxAgeSeconds && ::unlink(entry.path().c_str()) == 0) ++removed;
  }
  if (removed > 0) folderNames_.forget(folder);
  return removed;
}

bool DosFiles::exists(std::string_view dosName) const {
  try {
    std::error_code error;
    return fs::exists(hostPath(dosName), error);
  } catch (const PlatformError&) {
    return false;
  }
}

}  // namespace velt
