// vxplay: the player's process entry.
int main() { return 0; }
