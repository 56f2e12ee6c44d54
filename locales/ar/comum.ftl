### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = البدء
etapa-diagnostico = التشخيص
etapa-reparo = الإصلاح
etapa-validacao = التحقق
etapa-fim = النهاية
etapa-extracao = الاستخراج

## Conferência do original

erro-nao-encontrado = الملف غير موجود: { $caminho }
erro-nao-e-arquivo = ليس ملفًا: { $caminho }
erro-leitura = خطأ في القراءة: { $erro }
erro-original-mudou = تغيّر الملف الأصلي أثناء العمل (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = الملفات المصلحة
