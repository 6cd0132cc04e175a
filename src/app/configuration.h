// The configuration file "\CFIG501.xxx", the first-time questions and the SETUP menu.
//
// The file is 31 text lines ended by CR LF: the own record, the TNC and instrument settings, the
// map view, the transmit periods and the four saved views. Numbers on lines 4 to 27 are written as
// their number text and one blank (-1 and 0 for switches); lines 28 to 31 hold "lat,lon,range".
// Line 32 holds the display toggles and line 33 the forms on the air ("classic" or "today"); a
// file written before them loads whole, with the toggles at their start-up values and the classic
// forms.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct DataStore;

constexpr const char* configFilePrefix = "\\CFIG501.";
constexpr const char* defaultConfigExtension = "VLT";
constexpr const char* maxPeriodLineText = ", Maximum time period between packets";

// The text of the configuration file for the settings now in the store (33 lines, CR LF).
std::string configurationText(const DataStore& store);

// Reads configFileName. A missing file leaves the error trap's last error number at 53 (and its
// "-NotFound" text at row 1, column 60); a file that ends early keeps the defaults of the missing
// lines and leaves 62, so start-up runs the first-time questions either way. A file that is
// there but empty, cut short, not text, or not to be opened or read at all (no permission, a
// disk error, a folder of its name) is said on rows 18-19 and the terminal and kept under a second
// name (CFIG501.VLT.bad, ...) before the questions; one that cannot be kept aside is never saved
// over (unreplacedConfigFile).
void loadConfiguration(DataStore& store);

// Asks for the extension, then writes the configuration file (atomically: a temporary file in the
// same folder, then a rename, so a failed save never leaves a half-written file). A file that
// could not be read nor kept aside at start-up is not replaced: the save notice says so.
void saveConfiguration(DataStore& store);

// Asks for the configuration file extension and sets configFileName. An extension with a path
// character (\ / : .) would name another folder or file: it is returned, refused, and the name
// stays as it was; otherwise the result is empty.
std::string askConfigExtension(DataStore& store);

// The questions of a station without a configuration file: callsign, ports, band, TNC type,
// time zone and the attached instrument.
void firstTimeQuestions(DataStore& store);

// The SETUP menu (Alt-S). Returns the answer; "S" asks the caller to save the configuration.
std::string setupMenu(DataStore& store);

// The "POSrate" questions: the instrument polling period and the fixed position period.
void enterRates(DataStore& store);

}  // namespace velt
