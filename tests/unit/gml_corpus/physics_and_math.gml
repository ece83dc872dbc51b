// simple physics helpers
var dx, dy, len, ang;
dx = target_x - x; dy = target_y - y;
len = sqrt(dx * dx + dy * dy);
if (len > 0) { dx /= len; dy /= len; }
ang = arctan2(-dy, dx) * 180 / pi;
hspeed = lengthdir_x(spd, ang);
vspeed = lengthdir_y(spd, ang);
friction = 0.1;
gravity_direction = 270; gravity = 0.3;
x = median(0, x, room_width);
y = clamp_fake(y, 0, room_height);
bounce = abs(vspeed) * -0.5;
r = round(random_range(-1.5, 1.5)); f = floor(.99); c = ceil(1.01); fr = frac(3.75);
p = power(2, 10) + exp(1) + ln(10) + log2(8) + log10(100) + logn(3, 9);
mv = max(a, b, c, d) - min(a, b, c, d) + mean(1, 2, 3);
if sign(hspeed) = -1 then image_xscale = -1 else image_xscale = 1;
is_close = abs(x - xprevious) < 0.001 && abs(y - yprevious) < 0.001;
bits = (flags & $0F) | ((other_flags << 4) & $F0) ^ ~mask >> 1;
