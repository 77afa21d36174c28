// Placeholder translation unit so the library links before any game code exists.
