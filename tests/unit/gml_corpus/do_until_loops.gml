// place randomly until free
do {
    x = random(room_width);
    y = random(room_height);
} until (place_free(x, y));
do x += 1 until x > 100
i = 0
do
begin
  i += 1
end
until i >= 10;
while (true) { if (i > 20) break; i += 1; }
while not place_free(x, y + 1) do y -= 1;
repeat (irandom_range(3,6)) { instance_create(x, y, obj_debris); }
for (;;) { break; }
for (i := 0; i < 10; i := i + 1) do_thing(i);
for (i = 10; i > 0; i -= 1;) {}
