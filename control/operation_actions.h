#pragma once
// Plugs the operations on marked files into their menu bar buttons (and so into the command words
// that run them).
// Buttons that already have an operation keep it.
void InstallOperationActions();
