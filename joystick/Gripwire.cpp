// Gripwire: the joystick library. Its exported functions come with the
// joystick work; this unit only keeps the library buildable.
namespace gripwire {
int Version() { return 0; }
}  // namespace gripwire
