#pragma once
// The one reset of every subsystem's state, back to what a fresh process holds: settings, screen,
// keyboard, history, menus, file system, list, loader, view, sort, commands, exit actions and every
// hook that start-up or a test installs (the critical-error handler among them). Tests start each
// case from it; a subsystem that gains a state struct adds its reset here.
void ResetProgramState();
