#pragma once

#include <string>

// NUL-terminated copies of strings for calls into user libraries, made in a ring of 256
// buffers that are reused in turn: a text stays valid until 256 further copies have
// been made. Buffers grow as needed and are kept for the life of the process.
const char* copyToRing(const std::string& text);
