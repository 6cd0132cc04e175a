// The player of a playlist.
#include "instrument/player.h"

#include <cmath>

namespace veltinst {

Player::Player(Playlist playlist, bool loop, double loopGapSeconds)
    : playlist_(std::move(playlist)), loop_(loop && !playlist_.empty()) {
  roundSeconds_ = playlist_.empty() ? 0 : playlist_.back().seconds + loopGapSeconds;
  // A round without a length would hand out its chunks again and again at the same moment.
  if (!(roundSeconds_ > 0) || !std::isfinite(roundSeconds_)) loop_ = false;
}

std::string Player::takeDue(double nowSeconds) {
  std::string bytes;
  while (next_ < playlist_.size() && playlist_[next_].seconds + offset_ <= nowSeconds) {
    bytes += playlist_[next_].bytes;
    ++next_;
    if (next_ == playlist_.size() && loop_) {
      next_ = 0;
      offset_ += roundSeconds_;
    }
  }
  return bytes;
}

std::optional<double> Player::nextSeconds() const {
  if (next_ >= playlist_.size()) return std::nullopt;
  return playlist_[next_].seconds + offset_;
}

}  // namespace veltinst
