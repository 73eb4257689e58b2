// Removed once the kit has sources.
