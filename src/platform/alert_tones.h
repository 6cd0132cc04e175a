// The station's alert tones: which tones mark which event, and which of them the beeps-off switch
// silences. Every module that detects one of these events sounds it here, so that the table below
// is the one place where the speaker's signals are chosen.
#pragma once

namespace velt {

class Platform;

enum class AlertEvent {
  sending,         // a packet of the station is handed to the TNC: 3000 Hz, 1 tick
  newBeacon,       // a new beacon is logged ("New:"): 1200 Hz, 3 ticks
  messageArrived,  // a message to the station is stored or rejected: 1000 Hz, 3 ticks, always
  messageWindow,   // the message window is framed: 1000 Hz, 3 ticks, always
  acknowledgment,  // an acknowledgment of an outgoing message: 500 Hz, 2 ticks
  acksNotRouted,   // sounded before and again after the "Your ACKS to" warning: 500 Hz, 2 ticks,
                   // always
  connected,       // a "*** CONN" line: 200, 700 and 1500 Hz of 3 ticks, three times, always
  failure,         // a failure reaches the error trap: 800 Hz then 400 Hz, 3 ticks each
  alarm,           // the alarm station moved: 2000 Hz for 1 tick, ten times, 0.1 s apart, always
};

struct AlertToneStep {
  float hertz;
  float ticks;
};

// True when the beeps-off switch silences the event's tones.
bool silencedByBeepsOff(AlertEvent event);

// Sounds the event's tones in order, unless beepsOff is set and the event is one that it
// silences. The alarm waits 0.1 second of program time after each of its tones; every other
// event only queues its tones and returns at once.
void alertTone(Platform& platform, AlertEvent event, bool beepsOff);

}  // namespace velt
