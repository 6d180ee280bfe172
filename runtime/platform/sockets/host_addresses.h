#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Host names and IPv4 numbers, in host byte order (the first number of the dotted form
// in the most significant byte).

// Reads the dotted form as the classic address parser does ("127.0.0.1", also the short
// forms "127.1" and "2130706433"); consults no resolver. False when the text is not one.
bool parseDottedIp(const std::string& text, uint32_t& ip);

// The IPv4 numbers of a host name, in the resolver's order, each once; empty when the
// name is unknown. An empty name means this machine (see thisHostAddresses).
std::vector<uint32_t> resolveHostName(const std::string& name);

// The IPv4 numbers of this machine's network interfaces that are up, in the system's
// order; the loopback number only when there is no other.
std::vector<uint32_t> thisHostAddresses();

// The IPv4 numbers that are this machine's own: those of its network interfaces that are
// up, the loopback interface's among them, in the system's order.
std::vector<uint32_t> ownAddresses();
