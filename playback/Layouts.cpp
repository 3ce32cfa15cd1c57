// FIXME: being written.
