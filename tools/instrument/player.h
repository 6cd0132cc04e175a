// Plays a playlist against a clock: which bytes are due now, and when the next are.
#pragma once

#include <optional>
#include <string>

#include "instrument/playlist.h"

namespace veltinst {

class Player {
 public:
  // With loop, the playlist starts again after its last chunk, one loopGapSeconds later.
  Player(Playlist playlist, bool loop, double loopGapSeconds = 1);

  // The bytes of every chunk due at or before nowSeconds that has not been taken yet.
  std::string takeDue(double nowSeconds);
  // When the next chunk is due; empty once everything has been played (never with loop).
  std::optional<double> nextSeconds() const;
  bool finished() const { return !nextSeconds(); }

 private:
  Playlist playlist_;
  bool loop_;
  double roundSeconds_;  // the length of one round when looping
  std::size_t next_ = 0;
  double offset_ = 0;  // added to the chunk times of the present round
};

}  // namespace veltinst
