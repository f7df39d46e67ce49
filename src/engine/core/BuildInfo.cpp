// Compile-time facts of this build, kept in one translation unit so that the
// definitions below reach only the code that reads them.
