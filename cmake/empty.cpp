// Placeholder so that a subsystem folder without sources still forms a library.
namespace { [[maybe_unused]] int velta_empty_unit; }
