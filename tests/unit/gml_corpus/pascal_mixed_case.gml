// Pascal habits with C calls
var Dist, Best, Inst;
Best := noone;
Dist := 100000;
with obj_target do
begin
  if point_distance(x, y, other.x, other.y) < other.Dist then
  begin
    other.Dist := point_distance(x, y, other.x, other.y);
    other.Best := id;
  end;
end;
if (Best <> noone) and not (Best.dead) then
  Inst := Best
else
  Inst := -1;
if Inst <> -1 then begin direction := point_direction(x,y,Inst.x,Inst.y); speed := 4 end
result := (10 div 3) + (10 mod 3) * 2 xor 1;
