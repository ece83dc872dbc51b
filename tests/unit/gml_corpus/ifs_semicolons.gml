if (a) { b = 1 }; else { b = 2 };
if (a) b = 1; else if (c) b = 2; else b = 3;
if (a) ; else b = 1;
if (a) {
} else
if (b) {
}
else
{
}
if a then b = 1 else c = 2;;
if (x) { if (y) z = 1; } else z = 2;
if (!a) begin b = 1; end else begin b = 2; end;
