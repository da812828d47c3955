// Compiled only to make the shared precompiled headers (cmake/XqPch.cmake).
