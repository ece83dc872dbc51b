// Pascal style script
begin
  var i, total;
  total := 0;
  i := 0;
  while i < 10 do
  begin
    if (i mod 2 = 0) and not (i = 4) then
      total := total + i div 2
    else
      total := total - 1;
    i := i + 1;
  end;
  if total <> 0 then
  begin
    global.result := total;
  end
  else global.result := -1;
  repeat 3 do_something := do_something + 1;
  if a = b or c = d then exit;
end
