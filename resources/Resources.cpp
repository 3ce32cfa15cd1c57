// The resources are compiled in by qt_add_resources; this library has no code of its own.
