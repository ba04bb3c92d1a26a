// The program each layer's link check builds: it calls nothing, because the
// layer's library is linked whole and every symbol its objects need must
// come from that layer or the ones below it.
int main() { return 0; }
