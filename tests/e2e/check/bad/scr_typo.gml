var a;
a = (3 + 4;
if (a > 2) {
    show_message("big")
