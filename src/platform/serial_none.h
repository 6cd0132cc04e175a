// The "none" serial device: opening succeeds, writes are taken and dropped, nothing ever arrives.
#pragma once

#include "platform/serial_device.h"

namespace velt {

class NoneChannel : public DeviceChannel {
 public:
  using DeviceChannel::DeviceChannel;

 protected:
  void receive(std::string& arrived) override { (void)arrived; }
  void send(std::string_view bytes) override { (void)bytes; }
};

}  // namespace velt
