// Returns the constant 1, with no input and no state.
int HalvanePlaceholder() { return 1; }
