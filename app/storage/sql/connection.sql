-- Run on every connection to a Palvex database, by the program and the device
-- library alike: references checked, readers beside one writer, and a writer
-- that finds the file busy waits instead of failing at once.
PRAGMA foreign_keys = ON;
PRAGMA busy_timeout = 10000;
PRAGMA journal_mode = WAL;
