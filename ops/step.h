#pragma once
// What one step of an operation on marked files tells the walk over them.

enum class Step {
    GoOn,   // the file goes on to the next step
    Skip,   // the file is left as it is; the run goes on with the next one
    Again,  // the same file once more (the user made room or changed the medium)
    Stop,   // the run ends here
};
