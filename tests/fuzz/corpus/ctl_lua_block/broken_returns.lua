local t = ...
if t['1_Logic'] then return 42, 'x' end
if t['2_Logic'] then return {} end
return nil, nil, nil
