#pragma once
// The show/hide filters: the SHOWHIDE command and the four run-time show switches it changes.
#include <string_view>

// The SHOWHIDE command. Argument words come in pairs, a kind (Hidden, Readonly, System, Directory)
// and an action (Show, Hide), and are applied while they remain ("SHOWHIDE H HIDE S HIDE"); an
// empty argument, or a pair cut short, takes its choices from the two menus. With MENUTOSTAY "Y"
// the menus come back after the words are used up, until Quit or Esc. Answers 0.
int ShowHideCommand(std::string_view argument);

// Lines of the first SHOWHIDE menu, in menu order.
enum class ShowKind : int { Hidden, Readonly, System, Directory };

// Sets the switch of kind to show (1) or hide (0), lists or unlists the entries with that attribute
// accordingly, sorts again with the current sort keys and puts the window at the top.
void ApplyShowHide(ShowKind kind, bool show);

// Recomputes the unlisted counters from the listed flags. An unlisted entry counts as a directory
// unless it is a file, or a directory whose hidden, system or read-only bit is hidden by a switch;
// the entries counted as files add their sizes to the unlisted byte totals.
void RecountUnlisted();
