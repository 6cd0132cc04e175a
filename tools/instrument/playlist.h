// What an instrument stand-in plays: chunks of bytes, each due at a moment counted from the start
// of playing, and the modes that turn an input file into them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltinst {

// Bytes that reach the station's port at once, seconds after playing began.
struct Chunk {
  double seconds = 0;
  std::string bytes;
};

// Chunks in time order (equal times keep their order).
using Playlist = std::vector<Chunk>;

// How a mode paces what it plays.
struct PaceOptions {
  // > 0: one line every interval seconds, whatever the file says about time.
  double intervalSeconds = 0;
  // Time runs this many times faster than the file says (2 plays a log in half its time).
  double speed = 1;
  // The first chunk is due this long after playing began.
  double startSeconds = 0;
  // > 0: the serial line's speed in baud (10 bits a character). A line then arrives when its
  // last character would have come over the line, and a burst of sentences takes the time the
  // line needs, as from a receiver on a real port. 0: a burst arrives at once.
  double baud = 0;
};

// An input file a mode cannot play; line is counted from 1 (0: the file as a whole).
class InputError : public std::runtime_error {
 public:
  InputError(int line, const std::string& what)
      : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + what : what),
        line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// A number word of input line `number`, from lowest to highest; throws InputError naming what it
// should be ("\"x\" is no wind speed (0 to 255)") otherwise.
double readNumber(const std::string& word, int number, const char* what, double lowest,
                  double highest);

// Text with the escapes \r \n \t \\ \xHH made into the bytes they stand for. Throws InputError
// (line 0) for an unknown or unfinished escape.
std::string decodeEscapes(std::string_view text);
// Bytes written back in that notation, so that each chunk fits one line of text.
std::string encodeEscapes(std::string_view bytes);

// The playlist as a replay file of the station's serial layer: one chunk per line,
// SECONDS<TAB>TEXT with the escapes above.
std::string replayText(const Playlist& playlist);

// The input file's lines, each without its line end (LF or CR LF).
std::vector<std::string> splitLines(std::string_view text);

// Applies the start offset and the speed to times that a mode worked out from its file.
void applyPace(Playlist& playlist, const PaceOptions& pace);

}  // namespace veltinst
