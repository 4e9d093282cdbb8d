#pragma once
// Turning a typed target into a usable one: quotes, drive letters, device names, drive-only targets,
// and the check that a target directory exists (offering to create it).
#include <cstdint>
#include <string>
#include <string_view>

// When text begins with a double quote, every double quote is taken out.
void StripQuotes(std::string& text);
// A lower-case drive letter before the first colon becomes upper case.
void UpperDriveLetter(std::string& text);
// True when text holds a wild card (after "Wild cards not allowed" has been told).
bool RefuseWildCards(std::string_view text);
// A device name keeps (or gets) its colon; any other target of two or more characters that does not
// end in ":" or "\" gets "\".
void CompleteTarget(std::string& text);
// True when name (without a colon) is one of the devices a copy may write to: prn, con, lpt1, lpt2,
// in any case.
bool IsDeviceWord(std::string_view name);
// 1 when text is "prn:", "con:", "lpt1:" or "lpt2:" (any case); the colon is then removed.
int IsDeviceName(std::string& text);
// A drive-only target "D:": text becomes "D:\" + that drive's current directory + "\". 1 done; 0
// after "Drive does not exist" when the drive cannot be read.
int DriveTarget(std::string& text, int drive);
// Prepares text as a target directory: full and canonical, ending in "\" (a device name keeps its
// colon). A missing directory is offered to AskCreatePath; a file standing where it or one of its
// parents should be is named instead. 1 usable; 0 not (told to the user).
int CheckTargetDir(std::string& text, int& askCreate);
// The date of the Date options: the first word of text when text is not empty (text keeps what
// follows it), else asked (empty or abandoned: today). 1 a date; 0 not valid (told).
int AskSinceDate(std::string& text, uint32_t& date);
// text made absolute without looking at the disk: the current drive and directory put in front as
// needed, "." and ".." resolved by name. False when there is no drive to put in front.
bool AbsolutePathText(std::string& text);
