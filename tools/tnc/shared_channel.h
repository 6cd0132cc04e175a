// A radio channel shared by several velt-tnc processes on this machine: every frame one of them
// transmits is heard by all the others, which show it as a monitor line and digipeat it as their
// own settings say. Nothing leaves the machine: the processes meet through Unix datagram sockets in
// a folder of the channel's name that only this user can enter.
#pragma once

#include <string>

#include "ax25/channel.h"

namespace velttnc {

// The frames, the channel interface and the command interpreter are the shared AX.25 library's.
using namespace velt::ax25;

// A channel name is 1 to 64 letters, digits, "-", "_" or ".", not beginning with ".".
bool validChannelName(const std::string& name);

// The folder where the stations of a channel meet: $XDG_RUNTIME_DIR/velt-tnc/NAME, or
// /tmp/velt-tnc-UID/NAME when there is no runtime folder.
std::string channelFolder(const std::string& name);

// The shared channel in front of another channel (the scripted one): what the script makes heard,
// connections and the transmitted log stay with it; transmissions also go to the other stations.
class SharedChannel : public Channel {
 public:
  // Joins the channel; throws std::runtime_error (with the reason) when it cannot.
  SharedChannel(const std::string& name, Channel& local);
  // Leaves the channel (its socket is removed).
  ~SharedChannel() override;
  SharedChannel(const SharedChannel&) = delete;
  SharedChannel& operator=(const SharedChannel&) = delete;

  // Readable when another station has transmitted; the event loop polls it.
  int fd() const { return socket_; }

  void deliverDue(double nowSeconds, ChannelListener& listener) override;
  std::optional<double> nextEventSeconds() const override;
  void transmit(const Frame& frame, double nowSeconds) override;
  void requestConnect(const Address& station, double nowSeconds) override;
  void requestDisconnect(double nowSeconds) override;

 private:
  Channel& local_;
  std::string folder_;
  std::string ownName_;  // this station's socket file in the folder
  int socket_ = -1;
};

}  // namespace velttnc
