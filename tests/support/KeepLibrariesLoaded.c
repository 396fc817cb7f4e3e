// LeakSanitizer names the library of a frame only while the library is
// loaded, and it reports at exit, after SDL has closed the OpenGL driver.
// Closing nothing keeps the driver's globals (which hold what it allocated)
// in view, and its remaining leaks nameable by the suppressions.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
