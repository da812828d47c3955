// Compiled only to make the shared precompiled header of the Qt executables
// (cmake/XqPch.cmake), whose code is position independent in another way than a library.
int main() {
    return 0;
}
