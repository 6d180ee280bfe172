#pragma once

// The file-system object that the runtime window object opens for the file commands.
class gxFileSystem {};
