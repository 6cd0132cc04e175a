// DOS file names in the station directory and the numbered sequential file channels.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_names.h"

namespace velt {

// The end-of-text byte (Ctrl-Z) that ends a DOS text file.
constexpr char endOfText = 0x1A;

// The reason a file that is there cannot be read, in plain words: "a folder has that name", "it
// is not a file", "it may not be read" (no permission), "the disk cannot read it", or the
// system's own text for other errors.
std::string readFailureText(int systemError);

// The reason of a failed write in plain words: "the disk is full", "the disk is read-only", "the
// folder is read-only", "the folder is missing", or the system's own text for other errors.
std::string writeFailureText(int systemError);

enum class FileMode { input, output, append };

// How far a whole-file write goes before it returns: to the disk (the file and its folder synced,
// so a power cut keeps the new file), or to the system only (a crash or kill of the program keeps
// it; the system writes it out in its own time, and the program does not wait for the disk).
enum class FileSync { disk, system };

// The end of a file: its size and its last bytes.
struct FileTail {
  std::uintmax_t size = 0;
  std::string text;
};

class DosFiles {
 public:
  static constexpr int channelCount = 16;  // channels 1..15

  explicit DosFiles(std::string homeDirectory = ".");
  // The spare files of FileSync::system writes are removed.
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
  void setHome(std::string homeDirectory);
  const std::string& home() const { return home_; }

  // The host path of a DOS name: "\" becomes "/", a leading "\" or a drive "X:" is the station
  // directory itself, existing names match without regard to case, new names are created as
  // written. A name that would leave the station directory (".." parts) throws PlatformError(64).
  std::string hostPath(std::string_view dosName) const;
  // A DOS name as a Linux user types it, for the terminal: its host path, a wildcard pattern's
  // folder as a host path ("station/HSTS/*.hst"); a name that cannot be one as given.
  std::string terminalPath(std::string_view dosName) const;

  // Opens a numbered channel (1..15). Throws 53 (file not found, reading), 76 (path not found),
  // 64 (bad file name, or a file that cannot be created), 52 (bad channel number); a channel that
  // is already open is closed first. Append creates a missing file. A file that is there but
  // cannot be read (no permission, a disk error, a folder or a device of that name) is 53 as
  // well, with readFailureText as its text and the errno as its systemError (0 for a missing
  // file).
  void open(int channel, std::string_view dosName, FileMode mode);
  // Reads one line (CR LF, LF or CR ended; the ending removed; a Ctrl-Z ends the file). Throws 62
  // past the end, 52 when the channel is not open for input.
  std::string readLine(int channel);
  // Reads one comma-separated item of the line (BASIC INPUT #: a quoted text or up to the next
  // comma or line end; blanks around it removed). Throws 62 past the end.
  std::string readItem(int channel);
  // Writes text, with CR LF when endLine. Throws 52 when the channel is not open for writing.
  void write(int channel, std::string_view text, bool endLine = true);
  // True when nothing more can be read (always for a writing channel); 52 when not open.
  bool endOfFile(int channel);
  void close(int channel);
  void closeAll();
  bool isOpen(int channel) const;
  // Writes a whole file atomically: a temporary file in the same folder, then a rename, so a reader
  // sees the old or the new file, never a part; a failure leaves the old file as it was and no
  // temporary behind. Throws PlatformError with the reason in plain words as its text and the
  // errno as its systemError: 76 when the folder is missing, 64 for a bad name or a folder of that
  // name, 57 for everything else (the disk full or read-only, the folder or the file read-only --
  // a file without any write permission is not replaced -- or another error of the system).
  void writeFileAtomically(std::string_view dosName, std::string_view contents,
                           FileSync sync = FileSync::disk);
  // Adds to the end of a file that was modified within the last maxAgeSeconds by the host's
  // clock what addition gives for the file's size and its last tailBytes bytes (all of a shorter
  // file), and returns true. Only what is added is written, so a file that grows all day costs
  // the same to add to at night as in the morning; a reader may see the addition half written for
  // a moment. Returns false, writing nothing, when there is no such file or it is older. Throws
  // PlatformError (57, the reason as its text) when the file is recent but cannot be read, or
  // the addition cannot be written (the reasons of writeFileAtomically); the file then stays as it
  // was.
  bool appendToRecentFile(std::string_view dosName, double maxAgeSeconds, std::size_t tailBytes,
                          const std::function<std::string(const FileTail&)>& addition);
  // A test seam: the next write (writeFileAtomically, appendToRecentFile, keepAside, or opening a
  // channel for writing) fails as if the system had answered with this errno (ENOSPC, EROFS,
  // ENOENT, ...).
  void failNextWrite(int systemError) { injectedWriteError_ = systemError; }
  // A test seam: the next opening of a file that is there for reading fails as if the system had
  // answered with this errno (EACCES, EIO, ...).
  void failNextRead(int systemError) { injectedReadError_ = systemError; }
  // Renames the file to the first of NAME.bad, NAME.bad2, NAME.bad3, ... that is free, never
  // replacing an earlier one, and returns the new name as a DOS name (the folder as given).
  // Throws PlatformError (57, 53 when the file is not there) when it cannot.
  std::string keepAside(std::string_view dosName);
  // Removes what a write killed in the middle left behind: ".NAME.EXT.XXXXXX" beside the file,
  // in the station directory and its folders one level down. Returns how many were removed.
  int removeStaleTemporaries();
  // Names matching a wildcard pattern ("BAKS\*.BK"), upper case as DOS lists them, sorted.
  std::vector<std::string> match(std::string_view pattern) const;
  bool exists(std::string_view dosName) const;
  // Removes the files matching a wildcard pattern ("LOGS\BL*.LOG") that were last modified more
  // than maxAgeSeconds ago by the host's clock; hidden files, folders and links are left alone.
  // Returns how many were removed; a missing folder removes nothing.
  int removeOlderThan(std::string_view pattern, double maxAgeSeconds);

 private:
  struct Channel;
  // The open input channel; throws PlatformError(52) otherwise.
  Channel& inputChannel(int channel);
  // The whole file for reading; throws 53 when it is missing or cannot be read (open).
  std::string readWhole(const std::string& path, std::string_view dosName);
  // The errno of failNextWrite, taken by the next write; 0 when none.
  int takeInjectedWriteError();
  // The FileSync::system write: the contents go into the folder's spare file, which then changes
  // places with the file (one rename, nothing created or deleted once the file exists); the old
  // contents stay in the spare, to be written over next time.
  void writeThroughSpare(const std::string& path, const std::string& folder,
                         std::string_view contents);
  // The host path of a name's components below the station directory, each matched in its folder.
  std::filesystem::path resolve(const std::vector<std::string>& components) const;
  std::string home_;
  // The names of the folders looked in, kept so that a new name does not read a whole folder.
  mutable FolderNames folderNames_;
  // The spare file of each folder written with FileSync::system (a hidden ".NAME.EXT.XXXXXX",
  // which start-up removes should the program not end normally).
  std::map<std::string, std::string> spares_;
  // The host paths of the files appendToRecentFile last added to, by their DOS names.
  std::map<std::string, std::string, std::less<>> addedFiles_;
  int injectedWriteError_ = 0;
  int injectedReadError_ = 0;
  std::array<std::shared_ptr<Channel>, channelCount> channels_;
};

}  // namespace velt
