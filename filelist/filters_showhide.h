#pragma once
// The show/hide filters: the four run-time show switches the SHOWHIDE command changes, and the
// entries they list and unlist.

// Lines of the first SHOWHIDE menu, in menu order.
enum class ShowKind : int { Hidden, Readonly, System, Directory };

// Sets the switch of kind to show (1) or hide (0), lists or unlists the entries with that attribute
// accordingly and counts the unlisted again. The caller sorts again, which puts the listed entries
// back in front.
void ApplyShowHide(ShowKind kind, bool show);

// Recomputes the unlisted counters from the listed flags. An unlisted entry counts as a directory
// unless it is a file, or a directory whose hidden, system or read-only bit is hidden by a switch;
// the entries counted as files add their sizes to the unlisted byte totals.
void RecountUnlisted();
